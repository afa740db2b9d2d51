// The application object: its title, and that a fault thrown by any event handler stops in
// notify, is shown in the fault box, and lets the event loop go on.
#include <stdexcept>

#include <QAction>
#include <QTest>

#include "numeric/real.h"
#include "platform/application.h"
#include "tests/support/recording_boxes.h"

namespace pramik {
namespace {

using testing::RecordingBoxes;

// An object whose handling of an event throws what the test asks for.
class Thrower final : public QObject {
 public:
  enum class What { Nothing, Overflow, Invalid, DivisionByZero, Other, NotAnException };

  static QEvent::Type Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }

  bool event(QEvent* event) override {
    if (event->type() != Type()) return QObject::event(event);
    ++handled;
    switch (what) {
      case What::Nothing:
        return true;
      case What::Overflow:
        throw FloatingPointOverflow();
      case What::Invalid:
        throw InvalidFloatingPointOperation();
      case What::DivisionByZero:
        throw FloatingPointDivisionByZero();
      case What::Other:
        throw std::runtime_error("out of bitmap memory");
      case What::NotAnException:
        throw 42;
    }
    return true;
  }

  What what = What::Nothing;
  int handled = 0;
};

// A command handler that throws what the test asks for, for ConnectHandler.
class ThrowingCommand final : public QObject {
 public:
  void Run() {
    ++ran;
    Thrower thrower;
    thrower.what = what;
    QEvent event(Thrower::Type());
    thrower.event(&event);
  }
  Thrower::What what = Thrower::What::Nothing;
  int ran = 0;
};

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  // The rule is app/'s, with its cases there; the wrapper passes the path and the title through
  // as UTF-8 both ways.
  void TitleComesFromTheProgramFileName() {
    QCOMPARE(ApplicationTitle(QStringLiteral("/x/ČÁRA.EXE")), QStringLiteral("Čára"));
  }

  void TheRunningProgramIsTitledByItsFile() {
    QCOMPARE(static_cast<Application*>(qApp)->Title(), QStringLiteral("application_test"));
  }

  void FaultsInHandlersReachTheFaultBox_data() {
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("overflow") << int(Thrower::What::Overflow) << "Floating point overflow";
    QTest::newRow("invalid") << int(Thrower::What::Invalid) << "Invalid floating point operation";
    QTest::newRow("division") << int(Thrower::What::DivisionByZero)
                              << "Floating point division by zero";
    QTest::newRow("any other exception") << int(Thrower::What::Other) << "out of bitmap memory";
    QTest::newRow("not even an exception") << int(Thrower::What::NotAnException) << "Unknown fault";
  }
  void FaultsInHandlersReachTheFaultBox() {
    QFETCH(int, what);
    QFETCH(QString, message);
    RecordingBoxes boxes;
    auto& application = *static_cast<Application*>(qApp);
    application.SetFaultBoxes(&boxes);
    Thrower thrower;
    thrower.what = static_cast<Thrower::What>(what);

    // Sent directly: the fault stops in notify and the sender carries on.
    QEvent sent(Thrower::Type());
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &sent), false);
    // Posted: the event loop shows the fault and delivers the events after it.
    QCoreApplication::postEvent(&thrower, new QEvent(Thrower::Type()));
    QCoreApplication::postEvent(&thrower, new QEvent(Thrower::Type()));
    QCoreApplication::processEvents();
    application.SetFaultBoxes(nullptr);

    QCOMPARE(thrower.handled, 3);
    QCOMPARE(boxes.Texts(RecordingBoxes::Kind::Fault), QStringList(3, message));
  }

  // A command's fault stops in the handler's own frame and reaches the same fault box; the code
  // that emitted the signal carries on, with no exception unwinding through Qt.
  void FaultsInCommandHandlersStopWhereTheyRun_data() { FaultsInHandlersReachTheFaultBox_data(); }
  void FaultsInCommandHandlersStopWhereTheyRun() {
    QFETCH(int, what);
    QFETCH(QString, message);
    RecordingBoxes boxes;
    auto& application = *static_cast<Application*>(qApp);
    application.SetFaultBoxes(&boxes);
    ThrowingCommand command;
    command.what = static_cast<Thrower::What>(what);
    QAction action;
    ConnectHandler(&action, &QAction::triggered, &command, &ThrowingCommand::Run);
    action.trigger();
    action.trigger();
    application.SetFaultBoxes(nullptr);

    QCOMPARE(command.ran, 2);
    QCOMPARE(boxes.Texts(RecordingBoxes::Kind::Fault), QStringList(2, message));
  }

  void WithoutBoxesAFaultIsStillStopped() {
    Thrower thrower;
    thrower.what = Thrower::What::Overflow;
    QEvent sent(Thrower::Type());
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &sent), false);
  }
};

}  // namespace
}  // namespace pramik

int main(int argc, char** argv) {
  pramik::Application application(argc, argv);
  pramik::ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "application_test.moc"
