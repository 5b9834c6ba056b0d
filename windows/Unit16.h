#pragma once

#include "platform/ui/Form.h"

class BrowserPane;
class FormRegistry;

// The manual window: the user's manual, a web archive, in a browser pane that fills the window.
class TForm16 : public Form {
    Q_OBJECT
public:
    explicit TForm16(FormRegistry& program);

    Built<BrowserPane> WebBrowser1{this};

private:
    void buildControls() override;
    FormRegistry& program;
};
