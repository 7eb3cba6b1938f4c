// Starting the main program by the bus: the test runs on a session bus whose configuration
// (made by the build) names a service folder holding com.larkmoor.Kavrel.service, whose program
// is the stand-in lectoplan_fake_kavrel; the program folder holds no "kavrel".
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QTest>

#include "bus_channel.h"
#include "lectoplan_window_test.h"
#include "main_form.h"

using namespace lectoplan_window;
using namespace lectoplan_window_test;

namespace {

TEST(Main_Program_Activation, TheServiceFileStartsTheMainProgram) {
  App();
  platform::TempRoot root;
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_FALSE(bus.interface()->isServiceRegistered(kMain_Program_Service).value());
  TScripted_Prompts prompts;
  TMain_Form form(prompts, nullptr, root.path());
  form.Reference().setText("Ruth 1:1");  // checks the reference: connects, starting it
  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_TRUE(form.Main_Program().Connected());
  EXPECT_TRUE(bus.interface()->isServiceRegistered(kMain_Program_Service).value());
  form.Get_Scripture_Click();
  EXPECT_EQ(form.Reading_Memo().toPlainText().toStdString(), "Text of Ruth 1:1");
  form.Main_Program().Close_All_Windows();
  QElapsedTimer waited;
  waited.start();
  while (bus.interface()->isServiceRegistered(kMain_Program_Service).value() && waited.elapsed() < 10000) QTest::qWait(20);
}

}  // namespace
