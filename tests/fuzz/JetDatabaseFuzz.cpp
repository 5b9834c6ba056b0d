// The importer reads the base.mdb of an old working directory, a file the program never made.
// Whatever its bytes, it reads the six tables or refuses the file with a message; it never crashes.
//
// The Access reader, libmdb, goes through a null pointer or eats all memory on some damaged files; the
// import survives that by reading in a bounded child process, and so does this target: every input is
// read apart first with the import's own limits, and read again here, where its coverage counts, only
// when the child read it to its end. With LARVENTA_FUZZ_SURVIVED set to a directory, the inputs the
// child died on are kept there, for the corpus.
#include "core/Error.h"
#include "tools/setup/ApartProcess.h"
#include "tools/setup/OldDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {

void read(const QByteArray& bytes) {
    try {
        readOldDatabase(bytes);
    } catch (const Error&) {
        // A refusal with a message is a right answer.
    }
}

void keepSurvived(const QByteArray& bytes) {
    const QString directory = qEnvironmentVariable("LARVENTA_FUZZ_SURVIVED");
    if (directory.isEmpty() || !QDir().mkpath(directory)) {
        return;
    }
    QFile kept(QDir(directory).filePath(
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())));
    if (kept.open(QIODevice::WriteOnly)) {
        kept.write(bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ApartResult apart = runApart(
        [&bytes](const ApartProgress&) {
            read(bytes);
            return QByteArray();
        },
        oldDatabaseReading);
    if (apart.finished) {
        read(bytes);
    } else {
        keepSurvived(bytes);
    }
    return 0;
}
