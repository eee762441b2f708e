#pragma once

#include <QColor>
#include <QWidget>

#include "BlinkPhase.h"

// A round lamp (shpVoyant, shpKlaxon) filled with the colour of its state.
class LampShape : public QWidget {
public:
    explicit LampShape(QWidget* parent = nullptr);

    void setColour(LampColour colour);
    LampColour colour() const { return colour_; }

    // The fill of each colour: grey (160, 160, 160), red (255, 0, 0), yellow (255, 255, 0).
    static QColor Fill(LampColour colour);

    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LampColour colour_ = LampColour::Yellow;
};
