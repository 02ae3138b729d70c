/// Reads the arguments of the analysis cards.
#pragma once

#include "engine/frontend/analysis_cards.h"

namespace vorna {

class ParameterCursor;

DcCard ReadDcCard(ParameterCursor& cursor);
NoiseCard ReadNoiseCard(ParameterCursor& cursor);
TransferFunctionCard ReadTransferFunctionCard(ParameterCursor& cursor);
TransientCard ReadTransientCard(ParameterCursor& cursor);
NetworkCard ReadNetworkCard(ParameterCursor& cursor);

}  // namespace vorna
