#pragma once

#include "platform/word/PageEditorHooks.h"

#include <QString>

class PageEditorWindow;

// What a page editor window needs of the editor it belongs to (PageEditorSession), so that the window
// knows nothing more of it: the hooks its questions and errors go through, the directory a page saved
// for the first time is offered in, and being told as the window comes, is activated and goes.
class PageEditorHost {
public:
    virtual const PageEditorHooks& hooks() const = 0;
    virtual QString fileOpenDirectory() const = 0;
    virtual void entered(PageEditorWindow* window) = 0;
    virtual void activated(PageEditorWindow* window) = 0;
    virtual void left(PageEditorWindow* window) = 0;

protected:
    ~PageEditorHost() = default;
};
