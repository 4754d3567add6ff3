// A program whose browser module is missing (a broken installation, or a test binary that
// was not given one): its panels show their address as a link, after the window's first paint.
#include <QFile>
#include <QLabel>
#include <QTest>

#include "tests/support/gui_helpers.h"
#include "tests/web/opened_addresses.h"
#include "web/browser_start.h"
#include "web/site.h"
#include "web/web_panel.h"

namespace {

const QString kProductFinder =
    QStringLiteral("http://" MAGCALC_TEST_SITE_HOST "/html/findtransformer.asp?type=show1");

TEST(MissingBrowserModule, PanelShowsALinkToTheDefaultBrowser)
{
    ASSERT_FALSE(QFile::exists(web::browserModulePath())) << "this binary must run without the module";
    QWidget window;
    window.resize(330, 300);
    auto* panel = new web::WebPanel(&window);
    panel->setGeometry(0, 160, 329, 137);
    panel->navigate(web::ProductFinderAddress());
    testing_support::showAndWait(&window);

    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->link() != nullptr; }, 5000));
    EXPECT_EQ(panel->browser(), nullptr);
    EXPECT_FALSE(web::browserEngineLoaded());
    EXPECT_TRUE(panel->link()->isVisible());
    EXPECT_TRUE(panel->link()->text().contains(kProductFinder));

    testing_support::OpenedAddresses opened;
    QTest::mouseClick(panel->link(), Qt::LeftButton, Qt::NoModifier, panel->link()->rect().center());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toString(), kProductFinder);
}

}  // namespace
