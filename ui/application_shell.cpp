#include "ui/application_shell.h"

#include <QIcon>
#include <QSessionManager>

#include "platform/application.h"
#include "platform/message_boxes.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"

namespace pramik {

int RunApplication(int argc, char** argv) {
  Application application(argc, argv);
  // Lets the desktop match the window to its installed entry and icon: on Wayland by the entry's
  // name, on X11 by the window's class, which Qt takes from the application's name and which the
  // entry names as StartupWMClass. Set here, so that a renamed program file keeps it.
  QGuiApplication::setDesktopFileName(QStringLiteral("cz.pramik.Pramik"));
  QCoreApplication::setApplicationName(QStringLiteral("pramik"));
  // The icon the window carries, for task switchers that do not look the entry up.
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/pramik-%1.png").arg(size), QSize(size, size));
  }
  QGuiApplication::setWindowIcon(icon);
  QtMessageBoxes shownBoxes(application.Title());
  BoxesAfterTheCall boxes(shownBoxes);
  application.SetFaultBoxes(&boxes);

  TForm1 Form1(boxes);
  TForm2 Form2;
  Form1.SetAboutWindow(&Form2);
  TForm3 Form3;
  Form1.SetTableWindow(&Form3);
  QObject::connect(&application, &QGuiApplication::commitDataRequest, &Form1,
                   &TForm1::CommitDataRequest);

  // Comes up on the screen once the event loop runs.
  Form1.show();
  const int exitCode = Application::exec();
  application.SetFaultBoxes(nullptr);
  return exitCode;
}

}  // namespace pramik
