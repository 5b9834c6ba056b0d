#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

class Program;

// The users window: the teacher accounts.
class TForm2 : public Form {
    Q_OBJECT
public:
    explicit TForm2(Program& program);

    Database ADOConnection1;
    TableCursor ADOTable1;

private:
    Program& program;
};
