/*
 * Draws one brush over the laid-out rectangle, and setting a texture also changes the size the
 * image wants.
 */
#include "UI/Image.h"

#include "Object/Reflect.h"
#include "UI/Texture2D.h"

GF_IMPLEMENT_CLASS(UImage, "/Script/UMG")

void UImage::StaticReflect(UClass& C) { C.AddProperty("ColorAndOpacity", &ThisClass::ColorAndOpacity, CPF_Edit); }

void UImage::SetBrushFromTexture(UTexture2D* Texture)
{
    Brush.ResourceObject = Texture;
    // A null texture leaves ImageSize alone, so the image keeps its previous size.
    if (Texture)
        Brush.ImageSize = FVector2D(Texture->GetSizeX(), Texture->GetSizeY());
}

void UImage::OnPaint(FWidgetPaintContext& Context) const { Context.DrawBrush(Brush, Geometry.Position, Geometry.Size, ColorAndOpacity); }
