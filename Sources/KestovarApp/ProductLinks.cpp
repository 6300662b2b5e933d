/*
 * Lets only http or https addresses that name a host reach the desktop's URL opener; anything else
 * is refused before any call is made.
 */
#include "KestovarApp/ProductLinks.h"

#include <QDesktopServices>
#include <QUrl>

namespace ProductLinks {

bool isWebAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // The scheme alone is not enough: an address such as "https:path" parses with that scheme but
    // names no host, and is refused.
    return url.isValid() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty();
}

bool open(const std::string& address) {
    if (!isWebAddress(address)) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

} // namespace ProductLinks
