#pragma once

#include "platform/ui/FormContext.h"

#include <memory>

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TForm12;
class TForm13;
class TForm14;
class TForm15;
class TForm16;
class ItemAnalysisWindow;
class ResultsExportDialog;
class ImportReportWindow;

// The sixteen windows of the program, each entered once by the program as it creates them in order.
// Every window holds the registry, so that a handler reaches another window as
// program.Form5->ADOTable1.
class FormRegistry : public FormContext {
public:
    explicit FormRegistry(Services& seam);
    ~FormRegistry();

    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr;
    TForm6* Form6 = nullptr;
    TForm7* Form7 = nullptr;
    TForm8* Form8 = nullptr;
    TForm9* Form9 = nullptr;
    TForm10* Form10 = nullptr;
    TForm11* Form11 = nullptr;
    TForm12* Form12 = nullptr;
    TForm13* Form13 = nullptr;
    TForm14* Form14 = nullptr;
    TForm15* Form15 = nullptr;
    TForm16* Form16 = nullptr;

    // Windows of our own beyond the sixteen: each is made at its first use, never at start-up, and
    // lives until the program ends.
    ResultsExportDialog& resultsExportDialog();
    ImportReportWindow& importReport();
    ItemAnalysisWindow& itemAnalysisWindow();

private:
    std::unique_ptr<ResultsExportDialog> resultsExport;
    std::unique_ptr<ImportReportWindow> importReportWindow;
    std::unique_ptr<ItemAnalysisWindow> itemAnalysis;
};
