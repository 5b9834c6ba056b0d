#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

class FormRegistry;
class QPlainTextEdit;

// The lectures window: it owns the lectures cursor the main window lists.
class TForm5 : public Form {
    Q_OBJECT
public:
    explicit TForm5(FormRegistry& program);

    // The title memo: the title to add, retitle to or delete, or the one selected or found.
    QPlainTextEdit* sMemo1 = nullptr;
    Database ADOConnection1;
    TableCursor ADOTable1;

private:
    FormRegistry& program;
};
