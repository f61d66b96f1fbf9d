#pragma once
// A one-line text field that takes only what a record can hold: typing, pasting and dropping
// refuse characters Windows-1252 cannot hold and control characters, with a beep. Texts the
// program sets are shown as they are.

#include <QLineEdit>

namespace plattform {

class TTextFeld : public QLineEdit {
    Q_OBJECT

public:
    explicit TTextFeld(QWidget* eltern = nullptr);

    // As QLineEdit's, except that 0 means no limit.
    void setMaxLength(int laenge);

    // Whether `text` may be typed or pasted into a text field.
    static bool Eingebbar(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void inputMethodEvent(QInputMethodEvent* ereignis) override;
    void contextMenuEvent(QContextMenuEvent* ereignis) override;
    void dragEnterEvent(QDragEnterEvent* ereignis) override;
    void dropEvent(QDropEvent* ereignis) override;

private:
    void Einfuegen();
};

} // namespace plattform
