#pragma once

#include <QString>

// A file that nobody, root included, may rename or remove while this lives: the file system's immutable
// flag, for tests of a failure half-way through a series of renames. The flag goes with the object,
// wherever the file has been moved in between.
class ImmutableFile {
public:
    explicit ImmutableFile(const QString& path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    // False where the file system or the process's rights have no immutable flag; whyNot says why.
    bool isSet() const { return set; }
    QString whyNot() const { return reason; }

private:
    int descriptor = -1;
    bool set = false;
    QString reason;
};
