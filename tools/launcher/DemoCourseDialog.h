#pragma once

#include <QDialog>

class Desktop;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the teacher's account of a new demo course: a login and a password typed twice. The
// password is the teacher's own; the course keeps only its verifier.
class DemoCourseDialog : public QDialog {
    Q_OBJECT
public:
    DemoCourseDialog(Desktop& desktop, const QString& directory, QWidget* parent = nullptr);

    QString login() const;
    QString password() const;

    QLabel* loginLabel;
    QLineEdit* loginEdit;
    QLabel* passwordLabel;
    QLineEdit* passwordEdit;
    QLabel* repeatLabel;
    QLineEdit* repeatEdit;
    QPushButton* createButton;
    QPushButton* cancelButton;

private:
    void createControls(const QString& directory);
    void placeControls();
    void connectHandlers();
    void createClicked();

    Desktop& desktop;
    QLabel* intro;
    QLabel* remark;
};
