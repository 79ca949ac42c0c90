#pragma once

#include <QLatin1StringView>

// The master tables the program refers to by name. What it knows of each is
// in TableDescriptor; code that needs one of them names it through these.
namespace ruvo::Tables {

inline constexpr QLatin1StringView HeaderTexts{"D02"};
inline constexpr QLatin1StringView Ean13Barcodes{"D03"};
inline constexpr QLatin1StringView Articles{"D05"};
inline constexpr QLatin1StringView ArticleTypes{"D051"};
inline constexpr QLatin1StringView Customers{"D08"};
inline constexpr QLatin1StringView Vat{"D12"};
inline constexpr QLatin1StringView Sections{"D13"};
inline constexpr QLatin1StringView LabelFormats{"D14"};
inline constexpr QLatin1StringView Tares{"D15"};
inline constexpr QLatin1StringView LabelFields{"D16"};
inline constexpr QLatin1StringView Operators{"D17"};
inline constexpr QLatin1StringView Logos{"D20"};
inline constexpr QLatin1StringView TextLines{"D21"};
inline constexpr QLatin1StringView Ean128Barcodes{"D22"};
inline constexpr QLatin1StringView OtherEan13Barcodes{"D24"};
inline constexpr QLatin1StringView Recipes{"D30"};
inline constexpr QLatin1StringView Notes{"D31"};
inline constexpr QLatin1StringView PrinterConfiguration{"D45"};
inline constexpr QLatin1StringView Keyboards{"D91"};
inline constexpr QLatin1StringView IngredientCodes{"D99"};
inline constexpr QLatin1StringView Printers{"FIL"};
inline constexpr QLatin1StringView PendingChanges{"PND"};

} // namespace ruvo::Tables
