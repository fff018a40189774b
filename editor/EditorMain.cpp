// talvex-editor: the rule editor, the program's editor mode. `talvex` starts it when it is given
// no argument; it edits the rule file that `talvex` beside it is configured with.
#include <QApplication>

#include "controls/ZolGuard.h"
#include "editor/UnitEditorMode.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Talvex Beautifier");
  // The title of the error box as well.
  QGuiApplication::setApplicationDisplayName("Talvex Beautifier");
  // OK and Cancel both end the program normally; a failure has been shown in the error box.
  return Guarded(nullptr, [] { RunEditorMode(ConfigurationBesideProgram()); }) ? 0 : 1;
}
