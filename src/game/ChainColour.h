// The colour a chain stands for when a colour prop fires or is previewed.
#pragma once

#include "engine/base/RefVector.h"
#include "pieces/JellyMode.h"

namespace board {

// The kind of the earliest chain piece that carries neither a colour nor a
// link prop; the last piece's kind when every piece carries one; none for
// an empty chain.
inline FruitType_Jelly chainColour(const engine::RefVector<JellyMode>& chain) {
    for (JellyMode* piece : chain)
        if (piece->GetDJType() != DJ_TongSe && piece->GetDJType() != DJ_LianJie) return piece->GetType();
    return chain.empty() ? FT_None : chain.back()->GetType();
}

}  // namespace board
