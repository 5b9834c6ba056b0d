#pragma once

#include "platform/word/PageEditorHooks.h"
#include "platform/word/WordAutomation.h"

#include <memory>
#include <vector>

class PageEditorSession;
class PageEditorWindow;

// The automation object over the session (W1..W12). A "get" hands out an object bound to the document
// active at that moment, as the automation's objects are.
class PageEditorApplication : public WordApplication {
public:
    explicit PageEditorApplication(const PageEditorHooks& hooks);
    ~PageEditorApplication() override;

    void setVisible(bool visible) override;
    WordDocuments& documents() override;
    WordSelection& selection() override;
    void changeFileOpenDirectory(const QString& directory) override;
    WordDocument& activeDocument() override;
    WordZoom& activeWindowZoom() override;

private:
    class HandedOut;
    class Documents;
    class Selection;
    class Document;
    class Zoom;

    PageEditorWindow* requireActiveWindow() const;
    template<typename Object, typename... Arguments> Object& handOut(Arguments&&... arguments);

    PageEditorSession& session;
    std::vector<std::unique_ptr<HandedOut>> handedOut;
};
