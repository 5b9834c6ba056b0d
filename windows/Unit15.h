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

    QLabel* Image1 = nullptr;
    QPlainTextEdit* sMemo1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void placeControls();

    FormRegistry& program;
};
