#include "waves/EnemyConfig.h"

namespace Opponents {

const std::vector<EnemType>& EnemyConfig::EnemyPathsConfig::Enemies() {
    static const std::vector<EnemType> paths = {
        EnemType{"MapTravaler",
                 {{-6.0F, 0.0F, 30.0F}, {11.0F, 0.0F, 30.0F}, {11.0F, 0.0F, -12.0F}, {-6.0F, 0.0F, -12.0F}}},
    };
    return paths;
}

}  // namespace Opponents
