#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

class ListBox;
class FormRegistry;

// The results window: the recorded attempts.
class TForm11 : public Form {
    Q_OBJECT
public:
    explicit TForm11(FormRegistry& program);

    Database ADOConnection1;
    TableCursor ADOTable1;
    TableCursor ADOTable2;

    ListBox* sListBox1 = nullptr;

    void sListBox1Click();

private:
    FormRegistry& program;
};
