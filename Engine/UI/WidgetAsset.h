// Widget assets: JSON files in Content/UI/ that give a user widget class and its widget tree.
//
//   { "ParentClass": "GlimmerfenPlayerHUD",
//     "Root": { "Class": "CanvasPanel", "Name": "Root", "Children": [
//       { "Class": "ProgressBar", "Name": "HealthBar",
//         "Slot": { "Anchors": [0, 0], "Position": [40, 40], "Size": [420, 30], "Alignment": [0, 0] },
//         "Properties": { "Percent": 1 } },
//       { "Class": "Button", "Name": "Play", "Slot": { ... },
//         "OnClicked": [ { "Target": "GameplayStatics", "Function": "OpenLevel", "Args": ["/Game/Maps/L_Play"] } ],
//         "Children": [ { "Class": "TextBlock", "Properties": { "Text": "PLAY", "FontSize": 40 } } ] } ] } }
//
// Widgets: CanvasPanel, VerticalBox, SizeBox, Border, Image, TextBlock, ProgressBar, Button (each
// with its properties below); a content widget takes its first child. After the tree is built,
// every reflected property of the widget class named like a widget of the tree is bound to it (a
// missing widget leaves it null). A button's OnClicked calls run in order on each click; a Target
// is "GameInstance", "PlayerController", "Widget" (this user widget) or a class with a static
// function, which gets the widget as its world context.
//
// Properties: all widgets "Visibility" (Visible, Collapsed, Hidden, HitTestInvisible,
// SelfHitTestInvisible), "RenderOpacity", "IsEnabled", "RenderTransformPivot" [x, y]; TextBlock
// "Text" (a string, or {"Namespace", "Key", "Source"} for a localisable text), "FontSize" (points),
// "Typeface", "Color" [r, g, b, a], "Justification" (Left, Center, Right); Image "Texture" (asset
// path of a PNG), "Color", "ImageSize" [w, h], "DrawAs" (Box, Image, RoundedBox); Border "Color",
// "Padding" [l, t, r, b], "Texture"; ProgressBar "Percent", "FillColor"; SizeBox "Width",
// "Height"; Button "Color". Canvas slots "Anchors" [x, y] or [minX, minY, maxX, maxY], "Offsets"
// [l, t, r, b], "Position" [x, y], "Size" [w, h], "Alignment" [x, y], "AutoSize", "ZOrder";
// vertical box slots "Padding" [l, t, r, b], "HAlign" (Fill, Left, Center, Right), "VAlign".
//
// A file that is missing or malformed, an unknown class or a bad value: a Warning naming the file
// and the widget; unknown widgets are skipped, bad values keep their defaults.
#pragma once

#include "Core/String.h"

class APlayerController;
class UUserWidget;

// Makes the user widget the asset at AssetPath ("/Game/UI/WBP_PlayerHUD") describes, owned by the
// controller, initialised (NativeOnInitialized sees the tree and the bindings). Null, with a
// Warning, when the asset cannot be read or its class is not a user widget.
UUserWidget* CreateWidgetFromAsset(APlayerController* OwningPlayer, const FString& AssetPath);

// A content class of a user widget may hold a tree too: its file, besides "ParentClass" and the
// content class's "Defaults" and "Events", has a "Root" as above. CreateWidget builds that tree
// (of the nearest such class) into a new widget of the class and binds its members, before
// NativeOnInitialized; false when the class has none.
bool BuildContentWidgetTree(UUserWidget* Widget);
