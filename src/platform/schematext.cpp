#include "platform/schematext.h"

#include <QFile>

// The schema files live in this library's resources; a static library needs
// them registered by hand.
static void initSchemaResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(schema_resources);
        done = true;
    }
}

namespace platform {

QString schemaSql(const QString &databaseFileName)
{
    QString base = databaseFileName;
    if (base.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        base.chop(4);
    if (base.isEmpty() || base.contains(QLatin1Char('/')))
        return QString();
    initSchemaResources();
    QFile file(QStringLiteral(":/schema/") + base + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace platform
