#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

class FormRegistry;

// The question editor: it owns the question cursor.
class TForm12 : public Form {
    Q_OBJECT
public:
    explicit TForm12(FormRegistry& program);

    Database ADOConnection1;
    TableCursor ADOTable1;

private:
    FormRegistry& program;
};
