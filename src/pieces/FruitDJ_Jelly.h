// Prop (power-up) kinds a piece can carry.
#pragma once

enum FruitDJ_Jelly {
    DJ_None = 0,
    DJ_Heng = 1,         // horizontal line blast
    DJ_Shu = 2,          // vertical line blast
    DJ_ZhouWei = 3,      // area blast around the piece
    DJ_TongSe = 4,       // clears every piece of one colour
    DJ_ZhouWeiBian = 5,  // ring around the piece
    DJ_LianJie = 6,      // links with any colour
};
