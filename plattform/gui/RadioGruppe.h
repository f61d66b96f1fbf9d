#pragma once
// A framed, captioned set of mutually exclusive options laid out in columns (filled column by
// column). Its state is the index of the chosen item (-1 for none). `geklickt` fires on every
// change of that index, whether the user chose another item or the program set another index,
// and never when the index stays as it was. As a keyboard user expects of a radio group, Tab
// lands on the chosen item (the first when none is) and the arrow keys move to the previous or
// next item, round the end, and choose it.

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

#include <vector>

class QGridLayout;
class QRadioButton;

namespace plattform {

class TRadioGruppe : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList eintraege READ eintraege WRITE setEintraege)
    Q_PROPERTY(int spalten READ spalten WRITE setSpalten)
    Q_PROPERTY(int gewaehlt READ Gewaehlt WRITE setGewaehlt)

public:
    explicit TRadioGruppe(QWidget* eltern = nullptr);

    QStringList eintraege() const { return eintraege_; }
    // New items; a chosen index beyond the new last item becomes the last.
    void setEintraege(const QStringList& eintraege);
    int spalten() const { return spalten_; }
    void setSpalten(int spalten);

    int Gewaehlt() const { return gewaehlt_; }
    // Chooses item `index` (-1: none; beyond the items: the last). Without items the choice
    // waits for them.
    void setGewaehlt(int index);

    // The option button of item `index` (for key and mouse input in tests).
    QRadioButton* Knopf(int index) const;

signals:
    void geklickt();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Anordnen();
    void Uebernehmen(int index);
    void TabhaltSetzen();

    QButtonGroup gruppe_;
    QGridLayout* raster_;
    std::vector<QRadioButton*> knoepfe_;
    QStringList eintraege_;
    int spalten_ = 1;
    int gewaehlt_ = -1;
};

} // namespace plattform
