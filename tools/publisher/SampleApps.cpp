/*
 * Holds the fixed catalogue that the service lists and paints icons for. Position matters: the
 * entry at index i is linked as icon i + 1, and a shortened list keeps the entries from the front,
 * so moving one changes both its icon number and when it is cut.
 */
#include "SampleApps.h"

namespace publisher {

const std::vector<SampleApp>& sampleApps() {
    // Built once on the first call, even if threads race for it, and kept until the program ends,
    // so callers may hold the reference.
    static const std::vector<SampleApp> apps = {
        {"com.brimble.PuppySpa", "Puppy Spa", "小狗水疗", 0x4FA3E0, IconShape::Drop},
        {"com.brimble.Quiltora", "Quiltora", "缝纫小屋", 0xE86A92, IconShape::Heart},
        {"com.brimble.StarBakery", "Star Bakery", "星星面包房", 0xF2A03D, IconShape::Star},
        {"com.brimble.FlowerGarden", "Flower Garden", "花园", 0x6CC25A, IconShape::Flower},
        {"com.brimble.MoonNight", "Moon Night Stories", "月亮晚安故事", 0x5B5FC7, IconShape::Moon},
        {"com.brimble.PrincessSalon", "Princess Salon", "公主沙龙", 0xB565D9, IconShape::Diamond},
        {"com.brimble.BubbleBath", "Bubble Bath", "泡泡浴", 0x3CC7C0, IconShape::Circle},
        {"com.brimble.CloudPainter", "Cloud Painter", "云朵画家", 0x8FB8E8, IconShape::Cloud},
        {"com.brimble.IceCreamTruck", "Ice Cream Truck", "冰淇淋车", 0xF27B7B, IconShape::Circle},
        {"com.brimble.KittyDoctor", "Kitty Doctor", "小猫医生", 0xE0B84F, IconShape::Heart},
        {"com.brimble.RainbowPets", "Rainbow Pets", "彩虹宠物", 0xD95B8F, IconShape::Star},
        {"com.brimble.OceanFriends", "Ocean Friends", "海洋朋友", 0x2F7FC1, IconShape::Drop},
        {"com.brimble.CandyCastle", "Candy Castle", "糖果城堡", 0xEE8FC4, IconShape::Diamond},
    };
    return apps;
}

}  // namespace publisher
