/*
 * Reads the tables of a Microsoft Access database through libmdb and hands their values on as text
 * or NULL. Both factories check the first bytes, open a libmdb handle and pass it to the
 * constructor, which settles the format version, installs the text converters and date format, and
 * loads the catalog. Columns and rows are then read by table name through that catalog. These
 * calls are const but share the one handle with its page buffer and bind size, so calls on one
 * JetFile must not overlap. Detected failures end in an ImportError.
 */
#include "tools/setup/JetFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <mdbtools.h>

#if !MDBTOOLS_H_HAVE_ICONV_H
#error "libmdb must be built with iconv: its text converter is replaced by ours"
#endif

namespace {

// The same format for dates with and without the "Short Date" display format: a full year always.
constexpr const char* dateFormat = "%Y-%m-%d %H:%M:%S";
// The low bits of a row offset; the high ones are flags.
constexpr int rowOffsetMask = 0x1fff;
// The length word of a memo or OLE field; the high bits say where the value lies.
constexpr long longValueLengthMask = 0x3fffffff;
// Stored text becomes at most three UTF-8 bytes per stored byte: one Windows code page byte, one byte
// of Jet 4's compressed form, or two of UTF-16 each turn into at most three bytes.
constexpr qint64 utf8BytesPerStoredByte = 3;

// iconv_open reports failure as -1 cast to its handle type, not as a null pointer, so a plain null
// test would miss it.
const iconv_t noConverter = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));

// libmdb's converted strings come from GLib's allocator and must go back through g_free.
struct GFree {
    void operator()(char* text) const { g_free(text); }
};

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

JetType typeOf(const MdbColumn& column) {
    switch (column.col_type) {
    case MDB_BOOL:
        return JetType::Boolean;
    case MDB_BYTE:
        return JetType::Byte;
    case MDB_INT:
        return JetType::Integer;
    case MDB_LONGINT:
        return JetType::LongInteger;
    case MDB_MONEY:
        return JetType::Currency;
    case MDB_FLOAT:
        return JetType::Single;
    case MDB_DOUBLE:
        return JetType::Double;
    case MDB_DATETIME:
        return JetType::DateTime;
    case MDB_BINARY:
        return JetType::Binary;
    case MDB_TEXT:
        return JetType::Text;
    case MDB_OLE:
        return JetType::OleObject;
    case MDB_MEMO:
        return JetType::Memo;
    case MDB_REPID:
        return JetType::ReplicationId;
    case MDB_NUMERIC:
        return JetType::Decimal;
    default:
        return JetType::Other;
    }
}

// The types rows agrees to convert. Any other, such as Currency or Double, makes rows throw before
// it reads a row.
bool readableAsText(JetType type) {
    switch (type) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::LongInteger:
    case JetType::DateTime:
    case JetType::Text:
    case JetType::Memo:
        return true;
    default:
        return false;
    }
}

// Replaces the handle's converters, which libmdb chose from MDBICONV and MDB_JET3_CHARSET.
void useEncoding(MdbHandle& mdb, const QString& stored, const QString& file) {
    const QByteArray name = stored.toLatin1();
    const iconv_t in = iconv_open("UTF-8", name.constData());
    const iconv_t out = iconv_open(name.constData(), "UTF-8");
    // Both new converters are opened before the old ones are touched. If either fails, the one
    // that did open is closed and the handle keeps the pair it had, so it can still be closed
    // normally.
    if (in == noConverter || out == noConverter) {
        if (in != noConverter) {
            iconv_close(in);
        }
        if (out != noConverter) {
            iconv_close(out);
        }
        throw ImportError(QStringLiteral("Не удаётся прочитать текст базы данных «%1»: кодировка %2 "
                                         "недоступна.")
                              .arg(shown(file), stored));
    }
    if (mdb.iconv_in != noConverter) {
        iconv_close(mdb.iconv_in);
    }
    if (mdb.iconv_out != noConverter) {
        iconv_close(mdb.iconv_out);
    }
    // From here the handle owns both converters, and mdb_close releases them.
    mdb.iconv_in = in;
    mdb.iconv_out = out;
}

} // namespace

// Owns the libmdb handle and, for a database in memory, the bytes beneath it. The destructor's
// body runs before the members are destroyed, so mdb is closed while bytes still exists.
struct JetFile::Handle {
    QByteArray bytes; // the memory a handle from fromBytes reads, alive as long as the handle
    MdbHandle* mdb = nullptr;

    ~Handle() {
        if (mdb) {
            mdb_close(mdb);
        }
    }
};

namespace {

struct TableCloser {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TableHandle = std::unique_ptr<MdbTableDef, TableCloser>;

// Table names are compared without regard to case, and the first match wins. The entry belongs to
// the handle's catalog and must not be freed by the caller; nullptr means no such user table.
MdbCatalogEntry* findTable(MdbHandle& mdb, const QString& table) {
    for (unsigned i = 0; i < mdb.num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb.catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry) &&
            QString::fromUtf8(entry->object_name).compare(table, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return nullptr;
}

} // namespace

bool looksLikeJet(const QByteArray& head) {
    // Page 0 starts with its page type and names the engine from offset 4.
    const QByteArray engine = head.mid(4, 16);
    // The zero bytes count: QByteArrayLiteral takes the literal's full size, so each engine name
    // is 15 characters and a zero, 16 bytes in all. At least 20 bytes of head are therefore
    // needed, and shorter input gives false.
    return head.startsWith(QByteArrayLiteral("\x00\x01\x00\x00")) &&
           (engine == QByteArrayLiteral("Standard Jet DB\0") ||
            engine == QByteArrayLiteral("Standard ACE DB\0"));
}

// Gives the iconv name for the code page of a Jet 3 file. Code page 866 gives CP866; a page not
// listed, 0 included, is read as Windows-1251.
QString jet3Encoding(int codePage) {
    switch (codePage) {
    case 855:
        return QStringLiteral("CP855");
    case 866:
        return QStringLiteral("CP866");
    case 10007:
        return QStringLiteral("MAC-CYRILLIC");
    case 20866:
        return QStringLiteral("KOI8-R");
    case 21866:
        return QStringLiteral("KOI8-U");
    case 28595:
        return QStringLiteral("ISO-8859-5");
    case 65001:
        return QStringLiteral("UTF-8");
    default:
        return QStringLiteral("WINDOWS-1251");
    }
}

// The switch has no default, so a compiler that checks switches over enumerations can point out a
// type added later without a name.
QString jetTypeName(JetType type) {
    switch (type) {
    case JetType::Boolean:
        return QStringLiteral("Логический");
    case JetType::Byte:
        return QStringLiteral("Числовой (байт)");
    case JetType::Integer:
        return QStringLiteral("Числовой (целое)");
    case JetType::LongInteger:
        return QStringLiteral("Числовой (длинное целое)");
    case JetType::Currency:
        return QStringLiteral("Денежный");
    case JetType::Single:
        return QStringLiteral("Числовой (одинарное с плавающей точкой)");
    case JetType::Double:
        return QStringLiteral("Числовой (двойное с плавающей точкой)");
    case JetType::DateTime:
        return QStringLiteral("Дата/время");
    case JetType::Binary:
        return QStringLiteral("Двоичный");
    case JetType::Text:
        return QStringLiteral("Текстовый");
    case JetType::OleObject:
        return QStringLiteral("Поле объекта OLE");
    case JetType::Memo:
        return QStringLiteral("Поле MEMO");
    case JetType::ReplicationId:
        return QStringLiteral("Код репликации");
    case JetType::Decimal:
        return QStringLiteral("Числовой (действительное)");
    case JetType::Other:
        break;
    }
    return QStringLiteral("неизвестный");
}

std::unique_ptr<JetFile> JetFile::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ImportError(
            QStringLiteral("Не удаётся открыть файл «%1»: %2.").arg(shown(path), file.errorString()));
    }
    // Checked before libmdb sees the file, so that a file of another kind gets its own message
    // instead of being called damaged.
    if (!looksLikeJet(file.read(32))) {
        throw ImportError(
            QStringLiteral("Файл «%1» не является базой данных Microsoft Access (Jet).").arg(shown(path)));
    }
    auto handle = std::make_unique<Handle>();
    // A null result is not tested here: the constructor refuses it, for both factories.
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    return std::unique_ptr<JetFile>(new JetFile(std::move(handle), file.size(), path));
}

std::unique_ptr<JetFile> JetFile::fromBytes(const QByteArray& bytes, const QString& shownName) {
    if (!looksLikeJet(bytes.left(32))) {
        throw ImportError(QStringLiteral("Файл «%1» не является базой данных Microsoft Access (Jet).")
                              .arg(shown(shownName)));
    }
    auto handle = std::make_unique<Handle>();
    handle->bytes = bytes;
    // libmdb gets the memory of the handle's own copy, not of the argument. Calling data() on the
    // non-const member detaches it from the caller's shared bytes, and bytes must not be changed
    // afterwards, or the pointer libmdb holds could dangle.
    handle->mdb = mdb_open_buffer(handle->bytes.data(), size_t(handle->bytes.size()), MDB_NOFLAGS);
    return std::unique_ptr<JetFile>(new JetFile(std::move(handle), bytes.size(), shownName));
}

JetFile::JetFile(std::unique_ptr<Handle> opened, qint64 size, const QString& shownName)
    : handle(std::move(opened))
    , fileSize(size)
    , name(shownName) {
    // The handle is already a member by now, so an exception thrown below still closes it.
    MdbHandle* mdb = handle->mdb;
    const QString damaged =
        QStringLiteral("Файл «%1» повреждён: libmdb не может его прочитать.").arg(shown(name));
    if (!mdb) {
        throw ImportError(damaged);
    }
    // The character set stored text is read in: UTF-16LE, or for Jet 3 the iconv name of a code page.
    QString encoding;
    // Jet 3 stores text in a one-byte code page named in the file, the later formats in UTF-16LE.
    // A version libmdb knows but this switch does not is refused rather than read with a guessed
    // encoding.
    switch (mdb->f->jet_version) {
    case MDB_VER_JET3:
        fileVersion = Version::Jet3;
        encoding = jet3Encoding(mdb->f->code_page);
        break;
    case MDB_VER_JET4:
        fileVersion = Version::Jet4;
        encoding = QStringLiteral("UTF-16LE");
        break;
    case MDB_VER_ACCDB_2007:
    case MDB_VER_ACCDB_2010:
    case MDB_VER_ACCDB_2013:
    case MDB_VER_ACCDB_2016:
    case MDB_VER_ACCDB_2019:
        fileVersion = Version::Ace;
        encoding = QStringLiteral("UTF-16LE");
        break;
    default:
        throw ImportError(QStringLiteral("Файл «%1» — база данных Access неизвестной версии (%2).")
                              .arg(shown(name))
                              .arg(mdb->f->jet_version));
    }
    // Must come before the catalog is read: table names pass through the same converters, and the
    // code takes them as UTF-8 from then on.
    useEncoding(*mdb, encoding, name);
    mdb_set_date_fmt(mdb, dateFormat);
    mdb_set_shortdate_fmt(mdb, dateFormat);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        throw ImportError(damaged);
    }
}

// Defined here because Handle is complete only in this file, and unique_ptr needs the complete
// type to delete it.
JetFile::~JetFile() = default;

QStringList JetFile::tableNames() const {
    QStringList names;
    MdbHandle& mdb = *handle->mdb;
    for (unsigned i = 0; i < mdb.num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb.catalog, i));
        // The same test as in findTable, so a name listed here can also be found there.
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry)) {
            names << QString::fromUtf8(entry->object_name);
        }
    }
    return names;
}

namespace {

TableHandle openTable(MdbHandle& mdb, const QString& table, const QString& file) {
    MdbCatalogEntry* entry = findTable(mdb, table);
    if (!entry) {
        throw ImportError(QStringLiteral("В базе данных «%1» нет таблицы «%2».").arg(shown(file), table));
    }
    TableHandle opened(mdb_read_table(entry));
    // The columns must be loaded before columnAt is used on the table. On failure the TableHandle
    // frees the definition as the exception leaves.
    if (!opened || !mdb_read_columns(opened.get())) {
        throw ImportError(
            QStringLiteral("Таблица «%2» базы данных «%1» повреждена.").arg(shown(file), table));
    }
    return opened;
}

// Does not check the index: callers keep it within 0 and num_cols - 1.
MdbColumn& columnAt(MdbTableDef& table, int index) {
    return *static_cast<MdbColumn*>(g_ptr_array_index(table.columns, guint(index)));
}

} // namespace

std::vector<JetColumn> JetFile::columns(const QString& table) const {
    TableHandle opened = openTable(*handle->mdb, table, name);
    std::vector<JetColumn> result;
    for (unsigned i = 0; i < opened->num_cols; ++i) {
        const MdbColumn& column = columnAt(*opened, int(i));
        // A column's position in this list is the index that rows expects for it.
        result.push_back({QString::fromUtf8(column.name), typeOf(column), column.is_long_auto != 0});
    }
    return result;
}

std::vector<JetRow> JetFile::rows(const QString& table, const std::vector<int>& columnIndexes) const {
    MdbHandle& mdb = *handle->mdb;
    TableHandle opened = openTable(mdb, table, name);
    const QString damaged = QStringLiteral("Таблица «%2» базы данных «%1» повреждена.")
                                .arg(shown(name), QString::fromUtf8(opened->name));
    // All indexes and types are checked before the first row is fetched, so an unsuitable choice
    // fails even on an empty table. Values later follow the order of columnIndexes, and an index
    // given twice yields its value twice.
    for (const int index : columnIndexes) {
        if (index < 0 || index >= int(opened->num_cols)) {
            throw ImportError(damaged);
        }
        const MdbColumn& column = columnAt(*opened, index);
        if (!readableAsText(typeOf(column))) {
            throw ImportError(
                QStringLiteral("Поле «%3» таблицы «%2» базы данных «%1» имеет тип «%4», "
                               "который не переносится.")
                    .arg(shown(name), table, QString::fromUtf8(column.name), jetTypeName(typeOf(column))));
        }
    }

    // Nothing is bound: each fetched row is taken apart again below, which gives the null flags that
    // bound values lose, and each value is converted with the bind size it needs.
    std::vector<MdbField> fields(opened->num_cols);
    std::vector<JetRow> result;
    const size_t standardBindSize = mdb.bind_size;
    // A damaged file can make the reader go round its pages for ever, or hand out one long memo for
    // every row. No sound file holds more rows than it has pairs of bytes, nor text many times its
    // own size: past either bound the table is damaged, not large.
    const qint64 mostRows = fileSize / 2;
    // For a file of 1 MiB the bounds are 524288 rows and 32 MiB of text; the constant part leaves
    // room for small files.
    const qint64 mostTextBytes = 16 * fileSize + 16 * 1024 * 1024;
    qint64 textBytes = 0;
    mdb_rewind_table(opened.get());
    while (mdb_fetch_row(opened.get())) {
        if (qint64(result.size()) >= mostRows) {
            throw ImportError(damaged);
        }
        int start = 0;
        size_t size = 0;
        // mdb_fetch_row has already stepped past the row it delivered, hence cur_row - 1. The
        // offset's flag bits are masked off before the row is split into fields.
        if (mdb_find_row(&mdb, int(opened->cur_row) - 1, &start, &size) != 0 ||
            mdb_crack_row(opened.get(), start & rowOffsetMask, size, fields.data()) < 0) {
            throw ImportError(damaged);
        }
        JetRow row;
        for (const int index : columnIndexes) {
            const MdbColumn& column = columnAt(*opened, index);
            const MdbField& field = fields[size_t(index)];
            // Must stay ahead of the null test below, which would turn every false into NULL.
            if (column.col_type == MDB_BOOL) {
                // A Boolean's value is its null flag, and it is never NULL.
                row.emplace_back(field.is_null ? QStringLiteral("0") : QStringLiteral("1"));
                continue;
            }
            if (field.is_null) {
                row.emplace_back(std::nullopt);
                continue;
            }
            // The field must lie inside the current page. With pages of 4096 bytes, a start of
            // 4000 and a size of 100 end at 4100 and are refused.
            if (field.start < 0 || field.siz < 0 || field.start + field.siz > int(mdb.fmt->pg_size)) {
                throw ImportError(damaged);
            }
            if (column.col_type == MDB_MEMO && field.siz >= MDB_MEMO_OVERHEAD) {
                // The field begins with its length word, so it must be at least MDB_MEMO_OVERHEAD
                // long to be read here. A word of 0x80000064 masks to 100; with a field of 112
                // bytes stored becomes 112, and the buffer needs 112 * 3 + 16 = 352 bytes, or the
                // standard size if that is larger. A length beyond the file's size is refused
                // before it can size a buffer.
                const qint64 stored =
                    std::max<qint64>(mdb_get_int32(mdb.pg_buf, field.start) & longValueLengthMask, field.siz);
                if (stored > fileSize) {
                    throw ImportError(damaged);
                }
                mdb_set_bind_size(&mdb, size_t(std::max<qint64>(qint64(standardBindSize),
                                                                stored * utf8BytesPerStoredByte + 16)));
            }
            const std::unique_ptr<char, GFree> text(
                mdb_col_to_string(&mdb, mdb.pg_buf, field.start, column.col_type, field.siz));
            // The size used for this value is kept for the check below, and the standard one is
            // restored before anything can throw, so neither the next value nor a later call
            // inherits an enlarged buffer.
            const size_t bindSize = mdb.bind_size;
            mdb_set_bind_size(&mdb, standardBindSize);
            if (!text) {
                throw ImportError(damaged);
            }
            const size_t length = std::strlen(text.get());
            // Counts UTF-8 bytes over all rows of this call, so one value repeated in many rows
            // reaches the bound too.
            textBytes += qint64(length);
            if (textBytes > mostTextBytes) {
                throw ImportError(damaged);
            }
            // Text that fills the buffer may have been cut, so it is refused rather than passed
            // on. With a bind size of 352, 350 bytes are accepted and 351 are not.
            if (length + 1 >= bindSize) {
                throw ImportError(QStringLiteral("Поле «%3» таблицы «%2» базы данных «%1» прочитано не "
                                                 "полностью.")
                                      .arg(shown(name), table, QString::fromUtf8(column.name)));
            }
            row.emplace_back(QString::fromUtf8(text.get(), qsizetype(length)));
        }
        result.push_back(std::move(row));
    }
    return result;
}
