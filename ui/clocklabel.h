#pragma once
// The status bar's clock: a label whose text turns every second while a game runs. On an X display it
// draws itself straight into a window of its own: the window's shared picture of all its widgets would,
// for every tick, first wait for the display's answer that it has finished reading the last one (two more
// wakings of the program a second, and one of its event thread, on a table left alone). Elsewhere, and
// whenever it is grabbed or printed, it is an ordinary label. It becomes a window of its own only at the
// first time it shows once it is on the screen, so that opening the table costs nothing more.

#include <QImage>
#include <QLabel>

#include <cstdint>

class ClockLabel : public QLabel {
public:
    explicit ClockLabel(QWidget* parent = nullptr);
    ~ClockLabel() override;

    // Shows a time: the label's text.
    void ShowTime(const QString& text);
    // Whether the label draws itself on the display (an X display of a common kind) rather than through the
    // window's picture.
    bool DrawsOnDisplay() const { return OnDisplay; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QPaintEngine* paintEngine() const override;

private:
    // What it shows: the field's background with the text on it.
    QImage Picture() const;
    bool CanDrawOnDisplay = false;
    bool OnDisplay = false;
    uint32_t Gc = 0;
    uint32_t GcWindow = 0;
};
