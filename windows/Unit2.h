#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

class FormRegistry;

// The users window: the teacher accounts.
class TForm2 : public Form {
    Q_OBJECT
public:
    explicit TForm2(FormRegistry& program);

    Database ADOConnection1;
    TableCursor ADOTable1;

private:
    FormRegistry& program;
};
