#pragma once
// The drum-core / rod-core inductor window.

#include <QWidget>

class DrumCoreWindow : public QWidget {
    Q_OBJECT
public:
    explicit DrumCoreWindow(QWidget* parent = nullptr);
    // The window's load: placement, core types, web panel.
    void load();
};
