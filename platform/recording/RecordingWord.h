#pragma once

#include "platform/word/WordAutomation.h"

#include <QStringList>

// A word processor that only notes its operations, one line each ("W6 TypeText Введение"), for the
// tests of the windows that drive it.
class RecordingWord : public WordApplication, WordDocuments, WordSelection, WordDocument, WordZoom {
public:
    explicit RecordingWord(QStringList& calls);

    void setVisible(bool visible) override;
    WordDocuments& documents() override;
    WordSelection& selection() override;
    void changeFileOpenDirectory(const QString& directory) override;
    WordDocument& activeDocument() override;
    WordZoom& activeWindowZoom() override;

    void add() override;
    void open(const QString& path) override;
    void typeText(const QString& text) override;
    void saveAs(const QString& fileName) override;
    void setPercentage(qint32 percentage) override;

private:
    QStringList& log;
};
