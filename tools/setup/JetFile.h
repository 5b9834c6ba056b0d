#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// An old Access database could not be read or does not hold what the program needs.
class ImportError : public Error {
public:
    using Error::Error;
};

// The column kinds of an Access table, as the Access designer names them.
enum class JetType {
    Boolean,
    Byte,
    Integer,
    LongInteger,
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    OleObject,
    Memo,
    ReplicationId,
    Decimal,
    Other,
};

struct JetColumn {
    QString name;
    JetType type;
    // A counter ("Счётчик") is a Long Integer that only its column flags tell apart from a plain one.
    bool autoNumber = false;
};

// One stored value: none for NULL, else its text (an empty text is not NULL). Numbers are decimal,
// dates read "yyyy-MM-dd HH:mm:ss", Boolean fields "0" or "1".
using JetValue = std::optional<QString>;
using JetRow = std::vector<JetValue>;

// A Microsoft Access (Jet 3, Jet 4 or ACE) database file, read-only, through mdbtools' libmdb.
//
// libmdb needs three things set right, all done here: text comes through the character converter the
// handle holds, so Jet 4's UTF-16 and Jet 3's Windows code page both reach us as UTF-8 whatever the
// environment says; a value is cut at the handle's bind size, so the size is raised to what each memo
// needs before it is read; dates are formatted with the handle's date format, whose default is the
// locale's with a two-digit year, so it is set to a full one. NULL and the empty text look the same in
// libmdb's bound values, so every row is taken apart again for its null flags.
class JetFile {
public:
    enum class Version { Jet3, Jet4, Ace };

    // Throws ImportError when the file cannot be read or is not an Access database.
    static std::unique_ptr<JetFile> open(const QString& path);
    // The same for a file already in memory; shownName names it in messages.
    static std::unique_ptr<JetFile> fromBytes(const QByteArray& bytes, const QString& shownName);
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    Version version() const { return fileVersion; }
    QString shownName() const { return name; }

    // The user tables, in catalog order.
    QStringList tableNames() const;
    // Throws ImportError when the table does not exist.
    std::vector<JetColumn> columns(const QString& table) const;
    // Every row of the table in stored order, with the values of the given columns (indexes into
    // columns()). Throws ImportError for a damaged row or a column kind that cannot be read as text.
    std::vector<JetRow> rows(const QString& table, const std::vector<int>& columnIndexes) const;

private:
    struct Handle;
    JetFile(std::unique_ptr<Handle> handle, qint64 size, const QString& shownName);

    std::unique_ptr<Handle> handle;
    qint64 fileSize = 0;
    QString name;
    Version fileVersion = Version::Jet4;
};

// Whether the first bytes are those of an Access database.
bool looksLikeJet(const QByteArray& head);
// The character set Jet 3 text is read in for the code page in the file's header. A page without
// Cyrillic letters cannot describe this course's Russian text, so such a page, and one iconv does not
// know, are read as Windows-1251, the code page of Russian Windows.
QString jet3Encoding(int codePage);
// The Access designer's Russian name of a column kind, for messages.
QString jetTypeName(JetType type);
