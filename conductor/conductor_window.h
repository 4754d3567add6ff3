#pragma once
// The conductor window: wire, gauge, skin depth, AC resistance, litz and foil equivalents.

#include <QWidget>

class ConductorWindow : public QWidget {
    Q_OBJECT
public:
    explicit ConductorWindow(QWidget* parent = nullptr);
    // The window's load: material list (selects copper), web panel.
    void load();
};
