#pragma once

// The UNO side of CalcOffice, for the sources that speak to the office (the workbook and the
// tests' workbook maker). Nothing outside src/import and its tests includes UNO headers.
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>
#include <initializer_list>
#include <utility>

namespace UnoOffice {

namespace css = com::sun::star;

// The office's desktop and component context; empty references when it is not connected.
css::uno::Reference<css::frame::XDesktop2> desktop();
css::uno::Reference<css::uno::XComponentContext> context();

inline rtl::OUString ou(const QString &s)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode *>(s.utf16()), static_cast<sal_Int32>(s.size()));
}

inline QString qs(const rtl::OUString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getStr()), s.getLength());
}

// A property list (a media descriptor, store arguments).
css::uno::Sequence<css::beans::PropertyValue>
properties(std::initializer_list<std::pair<const char *, css::uno::Any>> list);

// The text of a UNO failure, for the log.
QString describe(const css::uno::Exception &e);

} // namespace UnoOffice
