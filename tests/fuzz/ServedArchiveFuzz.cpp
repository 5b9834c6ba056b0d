// The archive server meets lecture pages that anyone with write access to lection/ may have put
// there, and rewrites their references before the engine sees them. Whatever the bytes, it serves a
// page or the page that says why not, finds every part it lists, and turns what it served back into
// the archive's own references.
#include "platform/mht/ServedArchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::shared_ptr<const ServedArchive> archive =
        ServedArchive::fromBytes(bytes, QStringLiteral("/course/lection/0.mht"));
    if (archive->pagePath.isEmpty()) {
        if (archive->failurePage.body.isEmpty()) {
            __builtin_trap();
        }
        return 0;
    }
    const ServedPart* page = archive->find(archive->pagePath);
    if (!page) {
        __builtin_trap();
    }
    for (auto part = archive->parts.cbegin(); part != archive->parts.cend(); ++part) {
        if (!archive->find(part.key())) {
            __builtin_trap();
        }
    }
    archive->archived(QString::fromUtf8(page->body));
    return 0;
}
