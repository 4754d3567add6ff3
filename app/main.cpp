#include <QApplication>

#include "app/main_window.h"
#include "ui/tool_window.h"
#include "web/site.h"

int main(int argc, char** argv)
{
    web::beforeApplication();
    QApplication app(argc, argv);
    ui::setupApplication(app);

    MainWindow window;
    window.load();
    window.show();
    return app.exec();
}
