// The yardstick of start_leistung: a bare Qt Widgets window with eight line edits, built with
// the same compiler, flags and Qt as the program. It shows its window and waits until it is
// ended.

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    QWidget fenster;
    auto* spalte = new QVBoxLayout(&fenster);
    for (int i = 0; i < 8; ++i) {
        spalte->addWidget(new QLineEdit(&fenster));
    }
    fenster.show();
    return QApplication::exec();
}
