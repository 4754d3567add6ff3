#include <QApplication>

#include "app/main_window.h"
#include "ui/tool_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::setupApplication(app);

    MainWindow window;
    window.load();
    window.show();
    return app.exec();
}
