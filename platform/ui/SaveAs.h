#pragma once

#include <QString>
#include <optional>
#include <vector>

class Services;

// A kind of file a save dialog offers: its filter ("Книга Excel (*.xlsx)") and its suffix ("xlsx").
struct SavedKind {
    QString filter;
    QString suffix;
};

struct SavedFile {
    QString path;
    size_t kind = 0; // into the kinds offered
};

// The file dialog for saving, suggesting the name with the first kind's suffix in the current folder.
// A file whose suffix is one of the kinds' (letter case ignored) is of that kind; any other name gets
// the suffix of the filter chosen, or of the first kind. Nothing when the user cancelled.
std::optional<SavedFile> askSaveAs(Services& services, const QString& caption, const QString& suggestedName,
                                   const std::vector<SavedKind>& kinds);
