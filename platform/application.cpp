#include "platform/application.h"

#include <exception>
#include <stdexcept>

#include <QIcon>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QTranslator>

#include "app/application_title.h"
#include "platform/message_boxes.h"

namespace pramik {

namespace {

// The platform's own style, except that the menu bar's overflow button gets no icon: the bar
// holds one item and never overflows, and loading that icon would bring in every image-format
// plugin while the program starts.
class ApplicationStyle final : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (standardIcon == SP_ToolBarHorizontalExtensionButton ||
        standardIcon == SP_ToolBarVerticalExtensionButton) {
      return QIcon();
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
  }
};

}  // namespace

QString ApplicationTitle(const QString& programFilePath) {
  return QString::fromStdString(ApplicationTitle(programFilePath.toStdString()));
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), title_(ApplicationTitle(applicationFilePath())) {
  // A window's menu bar stays in the window, as the program was designed, even on desktops
  // that offer a global menu.
  setAttribute(Qt::AA_DontUseNativeMenuBar);
  setStyle(new ApplicationStyle());  // owned by the application from here on
  // The program speaks Czech whatever the desktop's language, and so do Qt's own dialogs and
  // context menus (the save dialog, a field's menu). Without the translations installed they
  // stay English; nothing else changes.
  auto* czech = new QTranslator(this);
  if (czech->load(QStringLiteral("qtbase_cs"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(czech);
  } else {
    delete czech;
  }
}

void Application::HandleException(const std::exception& fault) noexcept {
  ShowFault(QString::fromUtf8(fault.what()));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& fault) {
    HandleException(fault);
  } catch (...) {
    ShowFault(QStringLiteral("Unknown fault"));
  }
  return false;
}

void RunHandler(const std::function<void()>& handler) noexcept {
  auto* application = qobject_cast<Application*>(QCoreApplication::instance());
  try {
    handler();
  } catch (const std::exception& fault) {
    if (application != nullptr) {
      application->HandleException(fault);
    } else {
      qWarning("%s", fault.what());
    }
  } catch (...) {
    if (application != nullptr) {
      application->HandleException(std::runtime_error("Unknown fault"));
    } else {
      qWarning("Unknown fault");
    }
  }
}

void AfterThisCall(QObject* context, std::function<void()> handler) {
  QMetaObject::invokeMethod(
      context, [handler = std::move(handler)] { RunHandler(handler); }, Qt::QueuedConnection);
}

void Application::ShowFault(const QString& message) noexcept {
  if (faultBoxes_ == nullptr) return;
  // The box runs its own event loop, whose events come back through notify and are guarded
  // there; a fault of the box itself has nowhere further to go.
  try {
    faultBoxes_->ShowFault(message);
  } catch (...) {
  }
}

}  // namespace pramik
