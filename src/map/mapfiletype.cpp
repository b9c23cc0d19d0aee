/*
 * Matches file names to map file types by their extension, and gives names the extension of a
 * chosen type. One table drives it in both directions: MapFileTypeOf goes from name to type,
 * NamesOf from type to extensions. The two functions that complete a typed name differ when it
 * already carries another type's extension: "map.pdf" as Png becomes "map.pdf.png" in
 * MapFileNameOfType but "map.png" in RetypeMapFileName.
 */
#include "map/mapfiletype.h"

#include <QStringList>
#include <array>

namespace {

struct TypeNames {
    MapFileType type;
    std::array<const char*, 2> extensions;  // the first one is given to new names
};

constexpr TypeNames kTypes[] = {
    {MapFileType::Png, {".png", nullptr}},
    {MapFileType::Jpeg, {".jpg", ".jpeg"}},
    {MapFileType::Pdf, {".pdf", nullptr}},
    {MapFileType::Svg, {".svg", nullptr}},
};

const TypeNames& NamesOf(MapFileType type) {
    for (const TypeNames& names : kTypes) {
        if (names.type == type) return names;
    }
    // A value without a row falls back to the first one, so the returned reference is valid for
    // any input and such a type gets ".png".
    return kTypes[0];
}

bool HasExtensionOf(const QString& file, const TypeNames& names) {
    for (const char* extension : names.extensions) {
        // The null check skips the unused second entry of the types that have a single extension.
        if (extension && file.endsWith(QLatin1String(extension), Qt::CaseInsensitive)) return true;
    }
    return false;
}

}  // namespace

std::optional<MapFileType> MapFileTypeOf(const QString& file) {
    for (const TypeNames& names : kTypes) {
        if (HasExtensionOf(file, names)) return names.type;
    }
    return std::nullopt;
}

bool IsVectorType(MapFileType type) { return type == MapFileType::Pdf || type == MapFileType::Svg; }

QString MapFileExtension(MapFileType type) { return QLatin1String(NamesOf(type).extensions[0]); }

QString MapFileNameOfType(const QString& typed, MapFileType type) {
    const QString name = typed.trimmed();
    if (name.isEmpty() || HasExtensionOf(name, NamesOf(type))) return name;
    return name + MapFileExtension(type);
}

QString RetypeMapFileName(const QString& typed, MapFileType type) {
    QString name = typed.trimmed();
    if (name.isEmpty()) return name;
    if (const std::optional<MapFileType> now = MapFileTypeOf(name)) {
        if (*now == type) return name;
        // A known extension holds one dot, at its start, so cutting at the last dot removes just
        // that: "plan.v2.JPEG" becomes "plan.v2".
        name.truncate(name.lastIndexOf(u'.'));
    }
    return name + MapFileExtension(type);
}

QString MapFileTypeProblem(const QString& file) {
    if (MapFileTypeOf(file)) return QString();
    return QStringLiteral(
               "The map cannot be written to '%1': the file name must end in .png or .jpg "
               "(.jpeg) for an image, .pdf or .svg for a vector file.")
        .arg(file);
}
