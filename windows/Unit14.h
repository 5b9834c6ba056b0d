#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

class FormRegistry;

// The question search window.
class TForm14 : public Form {
    Q_OBJECT
public:
    explicit TForm14(FormRegistry& program);

    Database ADOConnection1;
    TableCursor ADOTable1;

private:
    FormRegistry& program;
};
