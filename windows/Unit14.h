#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

class Program;

// The question search window.
class TForm14 : public Form {
    Q_OBJECT
public:
    explicit TForm14(Program& program);

    Database ADOConnection1;
    TableCursor ADOTable1;

private:
    Program& program;
};
