#include "ui/application_shell.h"

#include <QSessionManager>

#include "platform/application.h"
#include "platform/message_boxes.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

namespace pramik {

int RunApplication(int argc, char** argv) {
  Application application(argc, argv);
  // Lets the desktop match the window to its installed entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("cz.pramik.Pramik"));
  QtMessageBoxes shownBoxes(application.Title());
  BoxesAfterTheCall boxes(shownBoxes);
  application.SetFaultBoxes(&boxes);

  TForm1 Form1(boxes);
  TForm2 Form2;
  Form1.SetAboutWindow(&Form2);
  QObject::connect(&application, &QGuiApplication::commitDataRequest, &Form1,
                   &TForm1::CommitDataRequest);

  // Comes up on the screen once the event loop runs.
  Form1.show();
  const int exitCode = Application::exec();
  application.SetFaultBoxes(nullptr);
  return exitCode;
}

}  // namespace pramik
