#pragma once
// The one crossing between the client's data text (Windows-1250 bytes in a
// std::string) and the QString that widgets show and edit. Characters that
// Windows-1250 lacks become "?".

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

#include "foundations/windows1250.h"

namespace dorva {

inline QString ToQString(std::string_view cp1250) {
    return QString::fromStdString(Cp1250ToUtf8(cp1250));
}

// The decimal separator of the user's locale, for numbers the client writes
// itself (win rates).
inline char SystemDecimalSeparator() {
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

inline std::string FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1250(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace dorva
