#pragma once

#include "platform/ui/Form.h"

class FormRegistry;
class QLabel;
class QPlainTextEdit;

// The about window: the project's picture and a few lines about the textbook and its authors.
class TForm15 : public Form {
    Q_OBJECT
public:
    explicit TForm15(FormRegistry& program);

    Built<QLabel> Image1{this};
    Built<QPlainTextEdit> sMemo1{this};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls() override;
    void createControls();
    void placeControls();

    FormRegistry& program;
};
