#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The skins that travel inside the setup tool, by name, sorted: a new working directory gets them, and
// an import maps the old skins to them.
QStringList bundledSkins();

// The style sheet of the bundled skin of that name. Throws Error when the tool has none.
QByteArray bundledSkin(const QString& name);
