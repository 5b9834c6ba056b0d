#pragma once

namespace os {
// Installs the Russian translations of Qt's own texts (file dialogs, edits' context menus, the command
// line help's "Usage:", the browser engine's menus) that the system has, for the running application.
// A catalogue the system lacks is passed over: Qt's English texts stay.
void loadRussianQtTranslations();
} // namespace os
