// The editor mode of the program: the rule editor on the configuration and the rule file it
// names. The editor uses the configuration of the command-line program, so that both format by
// the same rules: the path of `talvex` beside the editor, with ".cfg".
#pragma once

#include <QDialog>

#include "platform/Strings.h"

class tBeautifierCfgFile;
class TFormProperties;

/// The configuration file of the `talvex` that sits beside the running program.
String ConfigurationBesideProgram();

/// Makes the configuration (which makes the current rule set) and the properties window, opens
/// the configuration through the window (which reads the rule file it names, unless that file
/// is damaged) and shows the window modally. OK saves the configuration and then the rule set,
/// each only when modified; a failed save keeps the window open. Cancel saves nothing (after
/// the window has asked, when something is not saved; Yes there is OK). The configuration and
/// the rule set are released at the end. Answers the window's result (QDialog::Accepted or
/// QDialog::Rejected).
int RunEditorMode(const String& configurationPath);

/// The save step of OK: the configuration, then the current rule set, each only when modified.
/// A modified rule set that has no file yet is saved through the window's Save As first (which
/// names it in the configuration); answers false when the user cancels that.
bool SaveModified(TFormProperties& window, tBeautifierCfgFile& configuration);
